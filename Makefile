# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= debug
BUILD_DIR = $(if $(filter debug,$(PRESET)),build,build-$(PRESET))
# `make install` and `make package` ship a release build unless PRESET is given.
PREFIX ?= /usr/local
SHIP_PRESET = $(if $(filter file,$(origin PRESET)),release,$(PRESET))

.PHONY: setup configure build run test test-asan bench format clean install package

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

install:
	@$(MAKE) --no-print-directory build PRESET=$(SHIP_PRESET)
	cmake --install $(if $(filter debug,$(SHIP_PRESET)),build,build-$(SHIP_PRESET)) --prefix $(PREFIX) --strip

package:
	@$(MAKE) --no-print-directory build PRESET=$(SHIP_PRESET)
	cd $(if $(filter debug,$(SHIP_PRESET)),build,build-$(SHIP_PRESET)) && cpack

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-release build-asan
