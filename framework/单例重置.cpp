#include "framework/单例重置.h"

#include <vector>

namespace {

std::vector<void (*)()>& 登记表() {
  static std::vector<void (*)()> 表;
  return 表;
}

}  // namespace

void 登记单例重置(void (*重置)()) { 登记表().push_back(重置); }

void 重置所有单例() {
  // A destructor may reach another singleton, which then registers again: take the list first.
  std::vector<void (*)()> 表;
  表.swap(登记表());
  for (auto it = 表.rbegin(); it != 表.rend(); ++it) (*it)();
}
