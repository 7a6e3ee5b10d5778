# Writes the linker's dynamic list of the symbols the view module shares with
# the executable: those it takes from it (its undefined symbols) and those
# both hold a copy of (inline functions, their static variables, type
# information), which must resolve to the executable's one copy. The
# executable exports those alone, not its whole symbol table, so the loader
# has a small table to search at every start.
# Run as: cmake -DNM=... -DMODULE=... -DOUT=... -P
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line ${lines})
  string(REGEX MATCH "^[^ @]+" symbol "${line}")
  if(symbol)
    string(APPEND text "  \"${symbol}\";\n")
  endif()
endforeach()
string(APPEND text "};\n")
# Rewritten only when it changes, so the executable relinks only then.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
