// The two rules every step list applies to result codes.
//
// isContinueCode: only 0 (success), 610001002 (errors found) and 610001003
// (only hints found) let a list go on; every other code ends it.
//
// mergeResultCodes(previous, next): the first ending code sticks, errors
// outrank hints, hints outrank success:
//   merge(0, 610001017)         == 610001017
//   merge(610001003, 0)         == 610001003
//   merge(610001003, 610001002) == 610001002
//   merge(610001002, 610001003) == 610001002
//   merge(610001002, 610001017) == 610001017
//   merge(610001017, 610001002) == 610001017
// Pure functions; never throw.
#pragma once

namespace kavo::oxa2 {

bool isContinueCode(int code);
int mergeResultCodes(int previous, int next);

}  // namespace kavo::oxa2
