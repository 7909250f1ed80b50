# Fails unless the ELF file BINARY names LIBRARY among its needed libraries.
# The game refers to the audio library weakly (so its tests run without it),
# which would let the linker drop the library from the program unnoticed.
execute_process(COMMAND readelf -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
string(FIND "${dynamic}" "Shared library: [${LIBRARY}]" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${BINARY} does not need ${LIBRARY}:\n${dynamic}")
endif()
