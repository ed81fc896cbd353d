# Runs a fuzzer for a fixed number of inputs from a fixed random seed. New inputs go to a
# scratch corpus made empty first, so the committed seeds never change and every run starts
# from the same place; a crashing input is written to the scratch folder. The plain power
# schedule costs the fuzzer far less bookkeeping per input than the entropic one, so a short
# run gets through more inputs.
#   cmake -DFUZZER=program -DSEEDS=folder -DWORK_DIR=folder -DRUNS=N -P RunFuzzer.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -entropic=0 -artifact_prefix=${WORK_DIR}/
          ${WORK_DIR}/corpus ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the input is in ${WORK_DIR}")
endif()
