# The two commands: `make play` starts the game, `make test` builds and runs every test.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all setup configure build play test test-tsan bench fuzz clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(PRESET) > /dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	$(BUILD_DIR)/app/vantorra $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The engine's suites under ThreadSanitizer (the OpenGL backend's excepted: the GL driver's own
# threads are not instrumented).
test-tsan: setup
	@cmake --preset tsan > /dev/null
	@cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# The fuzz harnesses (clang, libFuzzer), each run FUZZ_SECONDS seconds (0: the corpora replayed).
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
