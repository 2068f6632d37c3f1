// Resource ids of the development host program.
#pragma once

namespace devhost {

constexpr int kPickerDialog = 100;
constexpr int kPickerList = 101;

} // namespace devhost
