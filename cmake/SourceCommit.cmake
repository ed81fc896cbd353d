# What the source tree is, against its commit: the one place that says so, for the build
# (version.cmake runs it at every build), for scripts/release.sh and for the tests.
#
#   commit     the first 12 hex digits of HEAD; none for sources that are no git checkout
#              of their own (a tarball, or a folder unpacked inside another checkout)
#   dirty      a tracked file's content differs from HEAD (changed, staged, removed, or added
#              to the index); a file merely touched is no change. The version text then says
#              "+dirty" after the commit.
#   untracked  a file that git neither tracks nor ignores. It leaves the version text as it
#              is: a build reads such a file only when a tracked file, changed, names it. A
#              release refuses it all the same, as it refuses a dirty tree, since its
#              archives must be made again from the commit alone.
#
# The version text, what follows a file's name: "1.2.0 (commit 0123abcd4567[+dirty])", or
# "1.2.0" alone without a commit.
#
# Run as a script:
#   cmake -DSOURCE_DIR=<tree> -DVERSION=<version> -DOUTPUT_DIR=<folder> -P SourceCommit.cmake
#     writes into OUTPUT_DIR, each file only when its content changes, so that a build of the
#     same commit recompiles nothing:
#       KivoSourceCommit.h    KIVO_SOURCE_COMMIT and KIVO_VERSION_TEXT for the compiler
#       source-commit.cmake   the same for the packaging scripts, with the full hash
#   cmake -DSOURCE_DIR=<tree> [-DVERSION=<version>] -DPRINT=<what> -P SourceCommit.cmake
#     prints, for <what>:
#       text      the version text (needs VERSION)
#       commit    the commit with "+dirty" when dirty, as the version text names it; nothing
#                 without a commit
#       changes   one line per file that keeps the tree from being its commit:
#                 "dirty <path>" or "untracked <path>"; nothing for a clean tree
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  message(FATAL_ERROR "SourceCommit.cmake is a script: run it with cmake -P")
endif()
cmake_minimum_required(VERSION 3.25)

# Sets commit, full (the whole hash), dirty (TRUE or FALSE) and dirty_files (the dirty files,
# "dirty <path>" a line) in the caller's scope; untracked_files too when asked for with
# UNTRACKED.
function(read_source_tree source_dir)
  cmake_parse_arguments(PARSE_ARGV 1 READ "UNTRACKED" "" "")
  set(commit "")
  set(full "")
  set(dirty FALSE)
  set(dirty_files "")
  set(untracked_files "")
  find_program(KIVO_GIT_PROGRAM git)
  if(KIVO_GIT_PROGRAM)
    set(git ${KIVO_GIT_PROGRAM} --no-optional-locks -C ${source_dir})
    execute_process(COMMAND ${git} rev-parse --show-toplevel HEAD
                    OUTPUT_VARIABLE answer RESULT_VARIABLE result ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    # Only the tree's own checkout names its commit: a folder unpacked inside another
    # checkout is no part of that one's history.
    file(REAL_PATH ${source_dir} source_path)
    if(result EQUAL 0 AND answer MATCHES "^(.+)\n([0-9a-f]+)$")
      set(top ${CMAKE_MATCH_1})
      set(hash ${CMAKE_MATCH_2})
      file(REAL_PATH ${top} top_path)
      if(top_path STREQUAL source_path)
        set(full ${hash})
        string(SUBSTRING ${hash} 0 12 commit)
        # Tracked files only, compared by content. Each line is "XY <path>", the two letters
        # saying how it changed; a path with a newline in it comes quoted, on one line.
        execute_process(COMMAND ${git} status --porcelain --untracked-files=no
                        OUTPUT_VARIABLE changes RESULT_VARIABLE result ERROR_VARIABLE error
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT result EQUAL 0)
          # A tree that cannot be shown to be its commit is taken as dirty.
          set(dirty TRUE)
          string(STRIP "${error}" error)
          set(dirty_files "dirty (git status fails: ${error})")
        elseif(NOT changes STREQUAL "")
          set(dirty TRUE)
          string(REGEX REPLACE "\n.. " "\ndirty " dirty_files "\n${changes}")
          string(SUBSTRING "${dirty_files}" 1 -1 dirty_files)
        endif()
        if(READ_UNTRACKED)
          # As git status names them: a folder of untracked files by the folder alone.
          execute_process(COMMAND ${git} ls-files --others --exclude-standard --directory
                                  --no-empty-directory
                          OUTPUT_VARIABLE untracked RESULT_VARIABLE result
                          OUTPUT_STRIP_TRAILING_WHITESPACE)
          if(NOT result EQUAL 0)
            message(FATAL_ERROR "git ls-files cannot list the untracked files of ${source_dir}")
          elseif(NOT untracked STREQUAL "")
            string(REPLACE "\n" "\nuntracked " untracked_files "untracked ${untracked}")
          endif()
        endif()
      endif()
    endif()
  endif()
  foreach(name commit full dirty dirty_files untracked_files)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "SourceCommit.cmake needs -DSOURCE_DIR=...")
endif()
if(DEFINED PRINT AND NOT PRINT MATCHES "^(text|commit|changes)$")
  message(FATAL_ERROR "SourceCommit.cmake prints text, commit or changes, not '${PRINT}'")
endif()
if(PRINT STREQUAL "changes")
  read_source_tree(${SOURCE_DIR} UNTRACKED)
  # Joined as texts, not as lists: a path may hold a ";".
  set(lines "${dirty_files}")
  if(NOT lines STREQUAL "" AND NOT untracked_files STREQUAL "")
    string(APPEND lines "\n")
  endif()
  string(APPEND lines "${untracked_files}")
  if(NOT lines STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
  endif()
  return()
endif()

read_source_tree(${SOURCE_DIR})
set(named_commit "${commit}")
if(dirty)
  string(APPEND named_commit "+dirty")
endif()
if(PRINT STREQUAL "commit")
  if(NOT named_commit STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${named_commit}")
  endif()
  return()
endif()

if(NOT DEFINED VERSION)
  message(FATAL_ERROR "SourceCommit.cmake needs -DVERSION=...")
endif()
if(named_commit STREQUAL "")
  set(text "${VERSION}")
else()
  set(text "${VERSION} (commit ${named_commit})")
endif()
if(PRINT STREQUAL "text")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
  return()
endif()
if(NOT DEFINED OUTPUT_DIR)
  message(FATAL_ERROR "SourceCommit.cmake needs -DOUTPUT_DIR=... or -DPRINT=...")
endif()
write_if_changed(${OUTPUT_DIR}/KivoSourceCommit.h
  "// Written at each build by cmake/SourceCommit.cmake: the commit these sources are.
#define KIVO_SOURCE_COMMIT \"${named_commit}\"
#define KIVO_VERSION_TEXT \"${text}\"
")
write_if_changed(${OUTPUT_DIR}/source-commit.cmake
  "# Written at each build by cmake/SourceCommit.cmake: the commit these sources are.
set(KIVO_SOURCE_COMMIT \"${named_commit}\")
set(KIVO_SOURCE_COMMIT_HASH \"${full}\")
set(KIVO_VERSION_TEXT \"${text}\")
")
