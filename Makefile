# The two commands of the README: `make run` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
JOBS       := $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev tmux libcairo2-dev fonts-dejavu-core poppler-utils clang libclang-rt-14-dev groff-base dpkg-dev libvterm-dev libxxhash-dev libncurses-dev screen ghostscript cups cups-ppdc
EXAMPLE    := $(CURDIR)/examples/epson9/
EXAMPLE3   := $(CURDIR)/examples/v3/

.PHONY: run run3 test deps build build-asan preview rivals build-fuzz soak fuzz install uninstall deb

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

# The libFuzzer targets (fuzz/): a build of their own with clang, everything instrumented, ASan + UBSan.
build-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR=ON \
	  -DTARVEX_BENCH=OFF -DTARVEX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

# KEYS random keys through tarvex from SEED, under ASan + UBSan; the first fault stops it, with a replay file.
KEYS ?= 1000000
SEED ?= 1
soak: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVEX_WERROR=ON -DTARVEX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target soak
	$(ASAN_BUILD)/tests/soak/soak --keys $(KEYS) --seed $(SEED) --fault-dir $(ASAN_BUILD)

# Each fuzz target for FUZZ_SECONDS; what they find stays in build-fuzz/fuzz/<target>/ (corpus, crashes). The
# paths are absolute: the targets that run tarvex do so in a directory of their own.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := keys config document macro_library send_macro program config3 preview utf8_document
fuzz: build-fuzz
	@status=0; for t in $(FUZZ_TARGETS); do \
	  fuzz/run.sh $(CURDIR)/$(FUZZ_BUILD)/fuzz/fuzz_$$t $(FUZZ_SECONDS) $(CURDIR)/fuzz/$$t \
	    $(CURDIR)/$(FUZZ_BUILD)/fuzz/$$t || status=1; \
	done; exit $$status

# Configures build/ as `build` does and builds only the program named, without make's directory lines.
build_only = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR=ON > /dev/null && \
	MAKEFLAGS=--no-print-directory cmake --build $(BUILD) -j$(JOBS) --target $(1)

# FILE=name passes a document to load.
run: deps
	@$(call build_only,tarvex)
	VARN=$${VARN:-$(EXAMPLE)} VARN_LPT1=$${VARN_LPT1:-$(CURDIR)/$(BUILD)/LPT1.PRN} $(BUILD)/tarvex $(FILE)

# What `make run` printed, as an Epson 9-pin printer would print it: build/LPT1.PRN to build/preview.pdf.
preview: build
	$(BUILD)/tarvex-preview --printer epson9 -o $(BUILD)/preview.pdf $(BUILD)/LPT1.PRN

# tarvex-preview against other ESC/P converters on the streams real drivers send (bench/rivals/compare.py):
# make rivals [ESCAPY=dir-or-'cmd'] [PRINTERTOPDF=dir] [ESCPARSER=bin]; the table goes to $(BUILD)/rivals/table.md.
# Each rival is left out when not given; none of them is part of the build.
RIVAL_PACKAGES := ghostscript cups cups-ppdc poppler-utils time python3 python3-numpy
rivals: build
	@missing=""; for p in $(RIVAL_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; done; \
	  if [ -n "$$missing" ]; then echo "rivals: install these Debian packages first:$$missing"; exit 1; fi
	mkdir -p $(BUILD)/rivals && /usr/bin/python3 bench/rivals/compare.py --tarvex-preview $(BUILD)/tarvex-preview --work $(BUILD)/rivals \
	  $(if $(ESCAPY),--escapy '$(ESCAPY)') $(if $(PRINTERTOPDF),--printertopdf '$(PRINTERTOPDF)') \
	  $(if $(ESCPARSER),--escparser '$(ESCPARSER)') | tee $(BUILD)/rivals/table.md

# The version 3 front end; ARGS=... passes its command line (/C=name, file names).
run3: deps
	@$(call build_only,tarvex3)
	VARN=$${VARN:-$(EXAMPLE3)} $(BUILD)/tarvex3 $(ARGS)

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: CMake's install rules, from the tree `make test` builds.
# Every file installed is added to $(BUILD)/installed_files.txt, the list that `make uninstall` removes.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -DRECORD=$(BUILD)/installed_files.txt \
	  -P cmake/RecordInstall.cmake

uninstall:
	cmake -DRECORD=$(BUILD)/installed_files.txt -P cmake/Uninstall.cmake

# The Debian package of the same files, under /usr: $(BUILD)/tarvex_<version>_<arch>.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

test: build build-asan build-fuzz
	cd $(BUILD) && ctest --output-on-failure
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure
	cd $(FUZZ_BUILD) && ctest -L fuzz --output-on-failure
