#include "kavo_20_2018/R_kavo_20_2018.h"

namespace kavo_20_2018 {

R_kavo_20_2018::R_kavo_20_2018(const Meta_kavo_20_2018* meta) : meta_(meta) {}

R_kavo_20_2018::~R_kavo_20_2018() {}

} // namespace kavo_20_2018
