# Sourced by the scripts that build: a leading --werror is taken off the
# arguments and leaves -DKAVO_WERROR=ON (warnings as errors, as CI builds) in
# the array `configure`, the options for `cmake --preset`.
configure=()
if [ "${1:-}" = "--werror" ]; then
  configure+=(-DKAVO_WERROR=ON)
  shift
fi
