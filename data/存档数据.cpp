/*
 * Starts a new save with an empty slot dictionary, not null.
 */
#include "data/存档数据.h"

存档数据::存档数据() : 存档字典(std::make_shared<base::Dictionary<std::string, std::shared_ptr<玩家>>>()) {}
