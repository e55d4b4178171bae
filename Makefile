# The two commands a new machine needs: `make play` and `make test`.
SHELL := /bin/bash
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Sanitizer runs: any report fails the test; leaks from the graphics and
# window stack below us are suppressed by name in .ci/lsan.supp.
SANITIZER_ENV = \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0

FUZZERS = prefs_store color_text command_line player_cars skorvane_properties wheels \
  drivo_settings bike_tuning ads_settings simulated_network

.PHONY: all deps sanitizer-deps configure build play test bench tsan asan fuzz killtest clean

all: build

deps:
	@bash scripts/install-deps.sh

# The sanitizer and fuzz builds use clang: GCC's UBSan has no float-to-int
# overflow check, and libFuzzer comes with clang.
sanitizer-deps: deps
	@command -v clang++-14 >/dev/null && [ -n "$$(ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] || { \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q --no-install-recommends clang-14 libclang-rt-14-dev; }

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset default -B $(BUILD_DIR); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Windowed where there is a display, otherwise the headless demo race.
play: build
	@bash scripts/play.sh $(BUILD_DIR)/src/app/veloq $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

tsan: deps
	cmake --preset tsan
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer + UBSan (ASAN_TESTS=regex narrows it).
asan: sanitizer-deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then cmake --preset asan -B $(ASAN_DIR); fi
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 \
	  $(if $(ASAN_TESTS),-R '$(ASAN_TESTS)') $(if $(ASAN_EXCLUDE),-E '$(ASAN_EXCLUDE)')

# Each fuzzer for FUZZ_SECONDS, starting from its committed seeds; new inputs
# gather in $(FUZZ_DIR)/corpus, crash inputs in $(FUZZ_DIR)/crashes (copy one
# into fuzz/corpus/<name>/ to keep it as a regression input).
fuzz: sanitizer-deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then cmake --preset fuzz -B $(FUZZ_DIR); fi
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target veloq_fuzzers
	@failed=""; for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$f $(FUZZ_DIR)/crashes; \
	  echo "== fuzz $$f for $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) $(FUZZ_DIR)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/$$f- $(FUZZ_DIR)/corpus/$$f fuzz/corpus/$$f 2>&1 \
	    | { grep -E "DONE|stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" || true; }; \
	  [ $${PIPESTATUS[0]} -eq 0 ] || failed="$$failed $$f"; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzzers that found a fault:$$failed"; exit 1; fi

# A thousand SIGKILLs at random moments of real races (KILL_COUNT to change);
# ctest runs a few dozen of them.
KILL_COUNT ?= 1000
killtest: build
	$(BUILD_DIR)/tests/kill/veloq_killtest --veloq $(BUILD_DIR)/src/app/veloq --work $(BUILD_DIR)/killtest --count $(KILL_COUNT)

clean:
	rm -rf $(BUILD_DIR)
