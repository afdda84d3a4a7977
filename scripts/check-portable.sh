#!/usr/bin/env bash
# The browser build compiles the same sources with Emscripten's libc++ 13, which lacks a few
# things our desktop compilers have; this catches them in every test run instead of in the
# browser build's compile (or, for threads, only when the page runs):
#   std::bit_cast            -> base::float_bits (base/Numeric.h) or std::memcpy
#   std::make_shared<T[]>, std::allocate_shared<T[]>, allocate_shared_for_overwrite
#                            -> guarded forms as in base/dotnet/Array.h and base/nrbf/TypeOps.h
#   std::thread, std::jthread -> only where a threadless browser form exists
#   float std::to_chars / std::from_chars -> base/FloatText.h
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(base engine framework data rules screens ads web)
status=0
report() {  # PATTERN MESSAGE [ALLOWED FILES…]
  local pattern="$1" message="$2"
  shift 2
  local hits
  hits="$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${folders[@]}" | grep -vE '^[^:]*:[0-9]+:\s*//' || true)"
  for allowed in "$@"; do hits="$(printf '%s\n' "$hits" | grep -v "^$allowed:" || true)"; done
  if [ -n "$hits" ]; then
    printf '%s\n%s\n\n' "$message" "$hits"
    status=1
  fi
}
report 'std::bit_cast' "std::bit_cast is missing from the browser's libc++: use base::float_bits or std::memcpy"
report 'make_shared<[^>]*\[\]>|allocate_shared<[^>]*\[\]>|allocate_shared_for_overwrite' \
  "shared arrays from make_shared/allocate_shared are missing from the browser's libc++: guard them as base/dotnet/Array.h does" \
  base/dotnet/Array.h base/nrbf/TypeOps.h
report 'std::(j)?thread[^_:]|std::(j)?thread$' \
  "the browser build has no threads: a thread needs a threadless form there (see base/CoalescingWriter.cpp)" \
  base/CoalescingWriter.h base/CoalescingWriter.cpp ads/SimulatedAdWorker.h ads/SimulatedAdWorker.cpp
report 'chars_format' "floating-point to_chars/from_chars are missing from the browser's libc++: use base/FloatText.h" \
  base/FloatText.cpp
[ "$status" -eq 0 ] && echo "portable: nothing the browser build lacks"
exit "$status"
