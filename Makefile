# The two commands of the README: `make run` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       := $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev tmux libcairo2-dev fonts-dejavu-core poppler-utils
EXAMPLE    := $(CURDIR)/examples/epson9/
EXAMPLE3   := $(CURDIR)/examples/v3/

.PHONY: run run3 test deps build build-asan preview

# Installs the Debian packages that are missing (as root), or says how to.
deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "These Debian packages are missing:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVEX_WERROR=ON -DTARVEX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# FILE=name passes a document to load.
run: build
	VARN=$${VARN:-$(EXAMPLE)} VARN_LPT1=$${VARN_LPT1:-$(CURDIR)/$(BUILD)/LPT1.PRN} $(BUILD)/tarvex $(FILE)

# What `make run` printed, as an Epson 9-pin printer would print it: build/LPT1.PRN to build/preview.pdf.
preview: build
	$(BUILD)/tarvex-preview --printer epson9 -o $(BUILD)/preview.pdf $(BUILD)/LPT1.PRN

# The version 3 front end; ARGS=... passes its command line (/C=name, file names).
run3: build
	VARN=$${VARN:-$(EXAMPLE3)} $(BUILD)/tarvex3 $(ARGS)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure
