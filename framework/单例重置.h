// Dropping every singleton at once, for tests. The game's singletons live as long as the process,
// but each test case builds its own world, and the singletons of the previous case refer to that
// world's objects; a test fixture calls 重置所有单例() between cases so that the next access
// builds fresh ones. The game itself never calls it.
//
//   void TearDown() override { 重置所有单例(); }
#pragma once

// A singleton base records how to drop its instance the first time it creates one (at run time,
// never from a static initialiser).
void 登记单例重置(void (*重置)());

// Drops the instances in the reverse order of their creation.
void 重置所有单例();
