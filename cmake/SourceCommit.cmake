# The commit the sources are built from, as the version texts name it: the first 12 hex
# digits of HEAD, with "+dirty" when a tracked file differs from it; empty for sources that
# are no git checkout of their own (a tarball, or a folder inside another checkout).
#
# Included, it defines kivo_source_commit(<source dir> <commit var> <full hash var>).
# Run as a script at every build, it writes what it found into OUTPUT_DIR, each file only
# when its content changes, so that a build of the same commit recompiles nothing:
#   KivoSourceCommit.h    KIVO_SOURCE_COMMIT and KIVO_VERSION_TEXT for the compiler
#   source-commit.cmake   the same for the packaging scripts, with the full hash
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT_DIR=<folder> -DVERSION=<version> -P SourceCommit.cmake
# Or, with -DPRINT=ON instead of OUTPUT_DIR, it prints the version text.

function(kivo_source_commit source_dir commit_var full_var)
  set(commit "")
  set(full "")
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
        # Tracked files only, compared by content: a file merely touched is no change.
        execute_process(COMMAND ${git} status --porcelain --untracked-files=no
                        OUTPUT_VARIABLE changes RESULT_VARIABLE result ERROR_QUIET)
        if(NOT result EQUAL 0 OR NOT changes STREQUAL "")
          string(APPEND commit "+dirty")
        endif()
      endif()
    endif()
  endif()
  set(${commit_var} "${commit}" PARENT_SCOPE)
  set(${full_var} "${full}" PARENT_SCOPE)
endfunction()

# The text that follows a file's name: "1.1.0 (commit 0123abcd4567)", or "1.1.0" alone.
function(kivo_version_text version commit out_var)
  if(commit STREQUAL "")
    set(${out_var} "${version}" PARENT_SCOPE)
  else()
    set(${out_var} "${version} (commit ${commit})" PARENT_SCOPE)
  endif()
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

foreach(required SOURCE_DIR VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "SourceCommit.cmake needs -D${required}=...")
  endif()
endforeach()
kivo_source_commit(${SOURCE_DIR} commit full)
kivo_version_text(${VERSION} "${commit}" text)
if(PRINT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
  return()
endif()
if(NOT DEFINED OUTPUT_DIR)
  message(FATAL_ERROR "SourceCommit.cmake needs -DOUTPUT_DIR=... or -DPRINT=ON")
endif()

function(write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
write_if_changed(${OUTPUT_DIR}/KivoSourceCommit.h
  "// Written at each build by cmake/SourceCommit.cmake: the commit these sources are.
#define KIVO_SOURCE_COMMIT \"${commit}\"
#define KIVO_VERSION_TEXT \"${text}\"
")
write_if_changed(${OUTPUT_DIR}/source-commit.cmake
  "# Written at each build by cmake/SourceCommit.cmake: the commit these sources are.
set(KIVO_SOURCE_COMMIT \"${commit}\")
set(KIVO_SOURCE_COMMIT_HASH \"${full}\")
set(KIVO_VERSION_TEXT \"${text}\")
")
