# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
# Both install what is missing (tools/setup.sh), configure with CMake and Ninja, and build.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Extra arguments for ctest, e.g. `make test CTEST_ARGS="-R support"`.
CTEST_ARGS ?=

.PHONY: setup configure build run test bench fuzz clean

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/kelvo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j $(JOBS) $(CTEST_ARGS)

bench: BUILD = build-bench
bench: BUILD_TYPE = Release
bench: CMAKE_ARGS += -DKELVO_BENCH=ON
# Each benchmark runs in a process of its own, so that none inherits the heap another left.
bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; \
	  for t in $$($$b --benchmark_list_tests); do \
	    $$b --benchmark_filter="^$$t\$$" 2>/dev/null | grep -E '^BM_' || exit 1; done; done

fuzz:
	@bash tools/setup.sh fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DKELVO_FUZZ=ON -DKELVO_GUI=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-bench build-fuzz
