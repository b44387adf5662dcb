#!/usr/bin/env bash
# Installs what the build needs, builds the plug-in and the command-line host
# kavo-host, and runs the main job on the bundled sample declaration: the
# host loads the plug-in, reads examples/gewst2018_zws.xml, processes it and
# prints the result document and the result code.
#
# The script succeeds when the job ran, whatever the plug-in found in the
# declaration (the bundled sample is free of findings); it fails when the
# build fails or the host reports a failure (exit status 3).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The preset of scripts/test.sh, so that both share build/; only the host and
# the plug-in it loads are built here.
cmake --preset normal
cmake --build --preset normal --target kavo-host -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

echo "+ build/tools/kavo-host check examples/gewst2018_zws.xml"
status=0
build/tools/kavo-host check examples/gewst2018_zws.xml || status=$?
case "$status" in
  0) echo "kavo-host: exit status 0, the declaration is free of findings" ;;
  1) echo "kavo-host: exit status 1, the plug-in found errors in the declaration" ;;
  2) echo "kavo-host: exit status 2, the plug-in found hints only" ;;
  *) echo "kavo-host: exit status $status, the check failed" >&2; exit "$status" ;;
esac
