# Two commands do all the set-up on a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test release debug clean format fuzz deps deps-% windows test-windows editors

# Installs what a fresh machine lacks for one purpose (scripts/install-deps
# names them); every build target runs the one it needs first, and `make deps`
# installs them all.
deps:
	scripts/install-deps all
deps-%:
	scripts/install-deps $*

# The two programs alone: no test suite, so nothing but what they need.
release: deps-run
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBREVANTO_TESTS=OFF
	cmake --build build/release -j $(JOBS)

debug: deps-test
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBREVANTO_SANITIZE=ON
	cmake --build build/debug -j $(JOBS)

# Installs the embedded scenario into out/, as into a user's scenario folder.
run: release
	mkdir -p out
	cp build/release/apps/brevanto out/brevanto
	cd out && ./brevanto

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

# Windows: both programs cross-built with mingw-w64, linked statically, into
# out/windows/. The tests run under Wine in a prefix of the build folder,
# the windowed ones on a virtual display.
WINE_ENV = WINEPREFIX=$(CURDIR)/build/windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

windows: deps-windows
	cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DGTEST_SOURCE_DIR=/usr/src/googletest \
	  -DBREVANTO_LINUX_BIN=$(CURDIR)/build/release/apps
	cmake --build build/windows -j $(JOBS) --target brevanto scenario-tool
	mkdir -p out/windows
	cp build/windows/apps/brevanto.exe build/windows/apps/scenario-tool.exe out/windows/

# The test suites and the end-to-end checks against the Linux programs.
test-windows: deps-test-windows windows
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBREVANTO_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target brevanto scenario-tool
	cmake --build build/windows -j $(JOBS)
	$(WINE_ENV) xvfb-run -a -s "-screen 0 1024x768x24" sh -c '\
	  start=$$(date +%s); wineboot -i; echo "wineboot: $$(( $$(date +%s) - start )) s"; \
	  ctest --test-dir build/windows --output-on-failure -j $(JOBS); status=$$?; \
	  wineserver -k; exit $$status'

format:
	find src apps tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build out

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS, from
# the corpus of earlier runs, the seeds and the inputs of past findings.
FUZZERS = line service both lsp package image
fuzz: deps-fuzz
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

# The VS Code extension (editors/vscode/), packaged into out/scenario-tool.vsix;
# the editors' packages (Neovim, which tests the language server, and the
# extension's npm packages) first.
editors: deps-editors
	mkdir -p out
	cd editors/vscode && node_modules/.bin/vsce package --skip-license --allow-missing-repository \
	  --out ../../out/scenario-tool.vsix
