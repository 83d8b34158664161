# Two commands do all the set-up on a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test release debug clean format

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

debug:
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
