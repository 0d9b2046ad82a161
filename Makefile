# Entry points for people and CI. Everything real happens in CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 20
FUZZ_RUNS  ?=
FUZZ_TARGETS ?=
JOBS       ?= 2
CRASH_KILLS ?= 100
MONKEY_SEED ?= 1
MONKEY_EVENTS ?= 50000

.PHONY: all configure build run test asan fuzz bench crash monkey format deps clean

all: build

deps:
	@tools/ensure-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@cd $(BUILD)/bin && ./korvadex

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVADEX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# Only the fuzz targets and what they link are built with clang: the screens need no fuzzing. -O1
# with the sanitizers runs ten times as many inputs a second as -O0. Each target runs for
# FUZZ_SECONDS (0: no limit) or until FUZZ_RUNS inputs, when set; FUZZ_TARGETS (names such as
# "index_file help_source") picks targets, all when empty.
fuzz:
	@tools/ensure-deps fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_COMPILER=clang++ -DKORVADEX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $$(cmake --build $(FUZZ_BUILD) --target help | sed -n 's/^\.\.\. \(fuzz_[a-z_]*\)$$/\1/p')
	@for name in $(or $(FUZZ_TARGETS),$$(ls $(FUZZ_BUILD)/fuzz | sed -n 's/^fuzz_//p')); do \
	  target=$(FUZZ_BUILD)/fuzz/fuzz_$$name; corpus=fuzz/corpus/$$name; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS)) -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$name $$corpus || exit 1; \
	done

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKORVADEX_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target run_benchmarks

crash: build
	@$(BUILD)/tests/crash_campaign $(CRASH_KILLS)

# The random run of keys and mouse actions through the planner, longer than in `make test`.
monkey: build
	@MONKEY_SEED=$(MONKEY_SEED) MONKEY_EVENTS=$(MONKEY_EVENTS) $(BUILD)/tests/planner_random_run_tests \
	  --gtest_filter=RandomRun.NeverCrashesOrHangsAndKeepsTheAppointmentFileConsistent

# Lays out every C++ source with .clang-format; `make test` fails on a file this would change.
format: deps
	@tools/format

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
