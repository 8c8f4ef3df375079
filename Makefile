.PHONY: run test build deps sim

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh

run: build
	scripts/run.sh

test:
	scripts/test.sh

sim: build
	build/dev/tests/simulator/brixor-sim --site tests/simulator/sites/example.site
