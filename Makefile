# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Thin wrapper over CMake: `make run` builds and starts the game, `make test` builds and runs every
# test; both install the Debian packages they need first. Plain `make` only builds.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DSORIMBA_WERROR=ON
endif

.PHONY: all deps test-deps configure configure-tests build run test test-sanitize test-memcheck \
	check-format

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps.sh

test-deps:
	./scripts/install-deps.sh --tests

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD)

# The tests and benchmarks are built only when asked for: they need packages the game does not.
configure-tests:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSORIMBA_TESTS=ON

# A test that fails is run once more before it counts: window tests drive real dialogs by
# timers and a heavily loaded machine can still starve one of them. A fault fails both runs;
# the tests that needed the second try are named at the end.
test: test-deps configure-tests
	cmake --build $(BUILD) -j $(JOBS)
	scripts/ctest-twice.sh $(BUILD) --output-on-failure -j $(JOBS) -E '^memcheck\.'

# The real program played through under valgrind's memcheck: ten minutes and more on a two-core
# machine, so it runs on its own rather than in every `make test`.
test-memcheck: test-deps configure-tests
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -R '^memcheck\.'

# The unit, window and monkey tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of their own; any finding fails its test. The
# end-to-end and packaging tests look at the program as it is shipped and stay with `make test`.
SANITIZE_BUILD ?= build-asan
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DSORIMBA_TESTS=ON -DSORIMBA_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) scripts/ctest-twice.sh $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -E '^(e2e|packaging)\.'

# Every tracked C++ file as the project's .clang-format lays it out.
check-format:
	./scripts/check-format.sh
