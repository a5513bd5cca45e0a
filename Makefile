# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
# Both install what is missing (tools/setup.sh), configure with CMake and Ninja, and build.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Extra arguments for ctest, e.g. `make test CTEST_ARGS="-R support"`.
CTEST_ARGS ?=
# `make install` puts the programs, the desktop entry, the icon and the examples under PREFIX,
# inside DESTDIR when that is given (`make install DESTDIR=/tmp/stage PREFIX=/usr`).
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: setup configure build run test bench tsan fuzz install package clean translations

setup:
	@KELVO_SETUP_CACHE=$(abspath $(BUILD))/setup-probe bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/kelvo

# The tests see a configuration folder of their own, never the user's settings.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$(abspath $(BUILD))/test-config ctest --output-on-failure --timeout 300 -j $(JOBS) $(CTEST_ARGS)

bench: BUILD = build-bench
bench: BUILD_TYPE = Release
bench: CMAKE_ARGS += -DKELVO_BENCH=ON
# Each benchmark runs in a process of its own (bench/run.sh); one that reports an error fails.
# The view benchmark paints on the offscreen platform. The benchmarks see settings and state
# folders of their own: a recovery file of the user's would be offered to the window they make,
# and its question would wait for ever.
bench: build
	@XDG_CONFIG_HOME=$(abspath $(BUILD))/bench-config XDG_STATE_HOME=$(abspath $(BUILD))/bench-state \
	  bash bench/run.sh $(BUILD)/bench

# The documents test under ThreadSanitizer: the core and that one suite, without the editor.
tsan: setup
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_TSAN=ON -DKELVO_GUI=OFF \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target document_tests
	TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/core/document_tests

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD), installable with `apt install ./$(BUILD)/kelvo_*.deb`.
package: build
	@cd $(BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/kelvo_*.deb

# Refreshes translations/kelvo_en.ts from the sources; new texts come in unfinished, to be translated.
translations:
	@bash tools/update_translations.sh

fuzz:
	@KELVO_SETUP_CACHE=$(abspath build-fuzz)/setup-probe bash tools/setup.sh fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DKELVO_FUZZ=ON -DKELVO_GUI=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-bench build-tsan build-fuzz
