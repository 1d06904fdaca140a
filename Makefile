# The editor's two everyday commands, each doing the whole set-up on a fresh Debian machine:
#   make run    install missing packages, configure, build, start the editor
#   make test   install missing packages, configure, build, run every test
# Also: make bench (release build, benchmarks), make fuzz (clang, libFuzzer targets),
# make skin (regenerates the artwork in resources/ and its contact sheet in docs/),
# make screenshots (the pages as the X server shows them, written to docs/pages/).
# SANITIZE=1 builds with address and undefined-behaviour sanitizers (in build-asan/).
# TSAN=1 builds with the thread sanitizer (in build-tsan/; not in CI) and runs the tests with the
# suppressions of tests/tsan.supp.

SANITIZE ?= 0
TSAN ?= 0
JOBS ?= $(shell nproc)
TEST_ENV :=
# One X server for the display tests, which take turns. Without -noreset it resets whenever its last
# client leaves, and drops a client that connects at that moment: the next test's window never opens.
XVFB_RUN := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset"
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DZT5_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD ?= build-tsan
CMAKE_FLAGS += -DZT5_TSAN=ON
# The longest access history lets a report show both stacks, which the suppressions match on.
# The toolkit libraries are not instrumented and lock with futexes the sanitizer cannot see, so
# the memory calls they make (malloc, free, memset) are not checked; their locks still are.
TEST_ENV := TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 ignore_noninstrumented_modules=1 suppressions=$(CURDIR)/tests/tsan.supp"
else
BUILD ?= build
endif

.PHONY: deps configure build run test bench fuzz skin screenshots clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/zt5-editor $(ARGS)

test: build
	@cd $(BUILD) && if [ -z "$$DISPLAY" ]; then \
	  $(TEST_ENV) $(XVFB_RUN) ctest --output-on-failure -j $(JOBS); \
	else \
	  $(TEST_ENV) ctest --output-on-failure -j $(JOBS); \
	fi

bench: deps
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZT5_TESTS=OFF -DZT5_BENCH=ON >/dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZT5_TESTS=OFF -DZT5_FUZZ=ON -DZT5_SANITIZE=ON -DZT5_WERROR=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@echo "Fuzz targets are in build-fuzz/fuzz/; run one with: build-fuzz/fuzz/<target> -max_total_time=600"

skin: configure
	@cmake --build $(BUILD) --target zt5_skingen
	@$(BUILD)/tools/skingen/zt5_skingen resources --sheet docs/skin-contact-sheet.png --views docs/skin

screenshots: build
	@mkdir -p docs/pages
	@cd $(BUILD) && ZT5_SCREENSHOTS=$(CURDIR)/docs/pages $(XVFB_RUN) \
	  ctest --output-on-failure -R 'Display\.TheXServerShows'

clean:
	rm -rf build build-asan build-tsan build-release build-fuzz
