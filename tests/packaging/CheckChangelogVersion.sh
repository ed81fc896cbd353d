#!/usr/bin/env bash
# The project's version is the newest release heading of its changelog
# (packaging/ChangelogVersion.sh), and the check refuses the faults it is for, shown on
# small changelogs: a version ahead of or behind the newest release, a heading without its
# date, releases out of order; it takes an [Unreleased] section above the newest release.
# Usage: CheckChangelogVersion.sh <CHANGELOG.md> <version>
set -u
export LC_ALL=C
check=$(dirname "$0")/../../packaging/ChangelogVersion.sh
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

bash "$check" "$1" "$2" || fail "the project's version $2 is not the newest release of $1"

work_folder
fixture=$work/CHANGELOG.md
while IFS='|' read -r expected version headings; do
  printf '# Changelog\n' >"$fixture"
  IFS=';' read -ra lines <<<"$headings"
  for line in "${lines[@]}"; do printf '\n%s\n\n- something\n' "$line" >>"$fixture"; done
  bash "$check" "$fixture" "$version" >/dev/null
  status=$?
  [[ $expected == pass && $status == 0 || $expected == fail && $status != 0 ]] ||
    fail "version $version with [$headings]: expected $expected, status $status"
done <<'EOF_CASES'
pass|1.1.0|## [1.1.0] - 2027-01-10;## [1.0.0] - 2026-12-22
pass|1.0.0|## [Unreleased];## [1.0.0] - 2026-12-22
fail|1.1.0|## [Unreleased];## [1.0.0] - 2026-12-22
fail|1.0.0|## [1.1.0] - 2027-01-10;## [1.0.0] - 2026-12-22
fail|1.1.0|## [1.1.0];## [1.0.0] - 2026-12-22
fail|1.0.0|## [1.0.0] - 2026-12-22;## [1.1.0] - 2027-01-10
fail|1.0.0|## [Unreleased]
EOF_CASES

finish "ok: $2 is the newest release of $(basename "$1"), and the check refuses what it should"
