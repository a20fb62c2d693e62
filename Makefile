# make run   - install what is missing, build the game (Release) and open it
# make test  - install what is missing, build (Debug) and run every test
# make asan  - the whole test suite again, built by clang, under AddressSanitizer and UBSan
# make lint  - clang-tidy over every source file (scripts/lint)

JOBS ?= $(shell nproc)

.PHONY: deps run build test asan lint bench clean

deps:
	@scripts/install-deps

build-release/build.ninja build-release/Makefile:
	cmake --preset release

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zerkamo
	./build-release/src/app/zerkamo $(ARGS)

build: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

test: build
	ctest --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

lint: deps
	LINT_JOBS=$(JOBS) scripts/lint

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

clean:
	rm -rf build-debug build-release build-asan build-lint
