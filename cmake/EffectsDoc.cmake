# The effect classes' reference as halvane prints it (--list-effects, the
# definition files read from the source tree).
#   cmake -DHALVANE=<halvane> -DSOURCE=<source dir> -DOUT=<file> -P EffectsDoc.cmake
#     writes it to OUT (through a temporary file and a rename);
#   cmake -DHALVANE=<halvane> -DSOURCE=<source dir> -DCHECK=ON -P EffectsDoc.cmake
#     fails, with the difference and the command that regenerates it, when
#     docs/effects.md is not what halvane prints.
set(doc ${SOURCE}/docs/effects.md)
if(CHECK)
  string(RANDOM LENGTH 8 tag)
  set(OUT ${CMAKE_CURRENT_BINARY_DIR}/effects-check-${tag}.md)
endif()
execute_process(COMMAND ${HALVANE} --files --list-effects
  WORKING_DIRECTORY ${SOURCE}
  OUTPUT_FILE ${OUT}.tmp
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "halvane --files --list-effects failed (${status}): ${errors}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
if(NOT CHECK)
  return()
endif()
execute_process(COMMAND diff -u ${doc} ${OUT} OUTPUT_VARIABLE difference RESULT_VARIABLE differs)
file(REMOVE ${OUT})
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "docs/effects.md is not what halvane --list-effects prints:\n${difference}\n"
    "Regenerate it: cmake --build build --target effects_doc && cp build/effects.md docs/effects.md")
endif()
