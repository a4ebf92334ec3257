# The two set-up commands of the README. Both install what they need first.
.PHONY: run test build install fuzz clean

JOBS ?= $(shell nproc)

build:
	tools/deps.sh build
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Builds, puts the desktop entry and icons in place, and launches the app.
run: build
	cmake --install build
	./build/tavelle

# Builds with warnings as errors and runs every test: unit, macOS type check, end to end,
# and a short bounded run of each fuzz target.
test:
	tools/deps.sh test
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tools/fuzz.sh build-fuzz 20

clean:
	rm -rf build build-fuzz
