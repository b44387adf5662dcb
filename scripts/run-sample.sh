#!/usr/bin/env bash
# Installs what the build needs, builds the plug-in and the command-line host,
# and checks the bundled sample declaration through the plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DKAVO_BUILD_TESTS=OFF -DKAVO_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)"

if [ -x build/tools/kavo-host ]; then
  exec build/tools/kavo-host check examples/gewst2018-zws.xml
fi
echo "Built the plug-in (build/comp/libkavoplugin_gewst2018.so). The command-line host"
echo "that runs it on examples/ is not part of this build yet."
