# Slimewell: the two commands that matter are `make run` and `make test`.
# Each installs whatever system packages are missing first.

JOBS ?= $(shell nproc)
ARGS ?=
KILLS ?= 200
STARTS ?= 1000

.PHONY: deps run test bench levels asan release-test layers sounds screens build-release build-debug build-asan fuzz format clean durability soak

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

run: build-release
	./build/release/src/app/slimewell $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

asan: build-asan
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

# The release build with every warning an error, and its tests (CI runs it).
release-test: deps
	@cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	ctest --test-dir build/release -j $(JOBS) --output-on-failure

# The release game killed KILLS times at random moments of scripted sessions on one profile;
# after each kill the profile must open and hold every value stored before it. SEED=N repeats a
# run (the seed is printed).
durability: build-release
	python3 scripts/durability.py --kills $(KILLS) $(if $(SEED),--seed $(SEED))

# STARTS level starts in one world in the sanitizer build, each left at a random moment; every
# start must be clean, no sanitizer may report, and resident memory may grow by no more than the
# soak's margin after its warm-up (a small quarantine, so that freed memory is not counted).
soak: build-asan
	ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		./build/asan/tools/levels/slimewell-soak --starts $(STARTS) $(if $(SEED),--seed $(SEED))

# Every #include keeps to the layers of scripts/layers.conf.
layers:
	@bash scripts/check-layers.sh

# Rewrites the game's sound files in data/sounds/ (every one, a designer's own WAV of the same
# name too) from their synthesis in tools/sounds/.
sounds: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target slimewell-make-sounds -j $(JOBS)
	./build/release/tools/sounds/slimewell-make-sounds data/sounds

# The contact sheet of the screens a player sees, docs/screens.png, taken anew.
screens: build-release
	@bash scripts/screens.sh

# The performance report (every figure beside its target, see README), then the Google Benchmark
# targets, then the processor time of one aiming bot run of level 1.
bench: build-release
	./build/release/bench/slimewell_perf
	./build/release/bench/slimewell_bench
	./build/release/tools/levels/slimewell-levels speed 1 --runs 50 --policy aim

# Levels 1 to 100 played 1000 times each by the aiming level bot on every processor, then their
# table and picture: docs/levels.jsonl, docs/levels.md and docs/levels.png (see README). Not part
# of CI. When a level cannot be checked the others are still reported, and make fails after.
# The runs are seeded with 2: generate tunes each level's summons on the runs of seed 1, so these
# are runs the levels were not made on. ARGS adds options to the check: ARGS="--jobs 4".
levels: build-release
	@status=0; \
	./build/release/tools/levels/slimewell-levels check 1-100 --runs 1000 --policy aim --seed 2 --out docs $(ARGS) || status=$$?; \
	./build/release/tools/levels/slimewell-levels report --in docs --out docs && exit $$status

# Every reader of outside files fuzzed for SECONDS seconds each, FUZZ_JOBS targets at a time
# (libFuzzer, clang's sanitizers; see scripts/fuzz.sh). Inputs found failing are kept in
# fuzz/regressions/, which make test replays.
SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh $(SECONDS)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
