#!/usr/bin/env bash
# scripts/check_layers passes on the source tree as it is, and fails on each upward include planted
# in a copy of it, naming the include.  check_layers_test.sh <source root>
set -euo pipefail
source_root=$(cd "$1" && pwd)
check=$source_root/scripts/check_layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_root/app" "$source_root/lumenkit" "$source_root/platform" "$work/"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

if ! "$check" "$work" > "$work/out" 2>&1; then
  fail "the tree as it is"
  cat "$work/out"
fi

# Each row: what is planted | the file it goes into | the include added | what the report names.
while IFS='|' read -r name file include expected; do
  cp "$work/$file" "$work/saved"
  printf '#include "%s"\n' "$include" >> "$work/$file"
  if "$check" "$work" > "$work/out" 2>&1; then
    fail "$name: passed"
  elif ! grep -qF -- "$expected" "$work/out"; then
    fail "$name: the report does not name $expected"
    cat "$work/out"
  fi
  cp "$work/saved" "$work/$file"
done <<'ROWS'
a DAO includes a page|app/database/db_manager/note_dao.cpp|app/pages/home/home_page.h|app/pages/home/home_page.h, included by app/database/db_manager/note_dao.cpp
a record header includes a widget of the app|app/database/tables/note_box.h|app/widgets/vn_card_view.h|app/widgets/vn_card_view.h, included by app/database/tables/note_box.h
a request includes the library's toasts|app/network/api.cpp|lumenkit/utils/toast_util.h|lumenkit/utils/toast_util.h
a request includes the router|app/network/http.h|app/router/route_map.h|app/router/route_map.h
an entity type includes a library view|app/pages/my_book/book_detail/entity/card_attr_entity.h|lumenkit/widgets/overlay/rv_loading_overlay.h|lumenkit/widgets/overlay/rv_loading_overlay.h
a helper a DAO uses reaches a dialog|app/utils/write_count_util.cpp|lumenkit/utils/dialog_util.h|app/utils/write_count_util.cpp <- app/utils/write_count_util.h
a helper header reaches the main window|app/utils/tools_clock.h|app/main_window.h|app/main_window.h
platform includes the widget library|platform/core/result.h|lumenkit/utils/str_util.h|platform/core/result.h
the widget library includes the application|lumenkit/utils/str_util.cpp|app/utils/tools_util.h|lumenkit/utils/str_util.cpp
ROWS

[ "$failures" -eq 0 ]
