# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= debug
BUILD_DIR = $(if $(filter debug,$(PRESET)),build,build-$(PRESET))

.PHONY: setup configure build run test test-asan bench format clean

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/keyhole $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build-release/bin/bench_*; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-release build-asan
