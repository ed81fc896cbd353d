# shellcheck shell=bash
# The options scripts/demo.sh and scripts/test-all.sh share, sourced by both: -h or --help
# (the caller's own usage) and -j N or -jN, the number of jobs, every core by default.

# read_jobs_options <script name> <argument>...: sets jobs, or ends the run, with status 0
# after the usage and 2 on an option it does not know or a count that is no number.
read_jobs_options() {
  local name=$1
  shift
  jobs=$(nproc)
  while (($#)); do
    case "$1" in
      -h | --help)
        usage
        exit 0
        ;;
      -j)
        jobs=${2:-}
        shift
        (($# == 0)) || shift
        ;;
      -j*)
        jobs=${1#-j}
        shift
        ;;
      *)
        echo "$name: unknown option $1 (see --help)" >&2
        exit 2
        ;;
    esac
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || {
      echo "$name: -j takes a number of jobs (see --help)" >&2
      exit 2
    }
  done
}
