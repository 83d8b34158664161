# Two commands do all the set-up on a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test release debug clean format fuzz deps

# Installs what a fresh machine lacks; every build target runs it first.
deps:
	scripts/install-deps

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

debug: deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBREVANTO_SANITIZE=ON
	cmake --build build/debug -j $(JOBS)

# Installs the embedded scenario into out/, as into a user's scenario folder.
run: release
	mkdir -p out
	cp build/release/apps/brevanto out/brevanto
	cd out && ./brevanto

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

format:
	find src apps tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build out

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS, from
# the corpus of earlier runs, the seeds and the inputs of past findings.
FUZZERS = line service both lsp
fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBREVANTO_FUZZ=ON -DBREVANTO_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(FUZZERS:%=%_fuzzer)
	mkdir -p build/fuzz/artifacts
	for t in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  build/fuzz/fuzz/$${t}_fuzzer build/fuzz/corpus/$$t fuzz/seeds/$$t \
	    $$(test -d fuzz/regressions/$$t && echo fuzz/regressions/$$t) -dict=fuzz/keywords.dict \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=20 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$t- || exit 1; \
	done
