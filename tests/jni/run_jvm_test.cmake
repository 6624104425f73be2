# Runs one JVM test host under CheckJNI. Fails on a non-zero exit, on any CheckJNI complaint
# ("WARNING ..." or "FATAL ERROR ..." lines), or when EXPECT occurs fewer than EXPECT_TIMES times
# in the output. ARGS (a list) follow the sample and the scratch folder on the host's command line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -cp ${CLASSPATH} ${MAIN}
          ${SAMPLE} ${WORK} ${ARGS}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the JVM test host ended with ${status}")
endif()
# The graphics engine's note on its command buffer is no CheckJNI line.
string(REGEX REPLACE "WARNING: Using soft CircularBuffer[^\n]*" "" checked "${output}")
string(REGEX MATCH "(^|\n)(WARNING|FATAL ERROR)[^\n]*" complaint "${checked}")
if(complaint)
  message(FATAL_ERROR "CheckJNI complained:${complaint}")
endif()
string(FIND "${output}" "${EXPECT}" at)
set(found 0)
set(rest "${output}")
while(NOT at EQUAL -1)
  math(EXPR found "${found} + 1")
  string(LENGTH "${EXPECT}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(FIND "${rest}" "${EXPECT}" at)
endwhile()
if(found LESS EXPECT_TIMES)
  message(FATAL_ERROR "expected \"${EXPECT}\" ${EXPECT_TIMES} times, found ${found}")
endif()
