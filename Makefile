.PHONY: run test build deps

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh

run: build
	scripts/run.sh

test:
	scripts/test.sh
