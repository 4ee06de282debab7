cmake_minimum_required(VERSION 3.25)
# The wheel tool's groups from generators in cycle notation:
#   cmake -DTOOL=... -DWHEELS=... -DWORK=... -P make_wheels_check.cmake
# x -> x + 1 and x -> 2x modulo 13 make AGL(1,13), of order 156; the
# exhaustive search proves that no 中4保4 on 13 numbers of 160 tickets or
# fewer is made of its orbits. The tool works on a copy of the wheels.
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${WHEELS} ${WORK}/wheels.txt)
execute_process(
  COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 13-13 --guarantee 中4保4
          --orbit "(0 1 2 3 4 5 6 7 8 9 10 11 12);(1 2 4 8 3 6 12 11 9 5 10 7)"
          --exact 600 --most 160
  OUTPUT_VARIABLE out RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT out MATCHES "\\(order 156\\), at most 160 tickets: none exists")
  message(FATAL_ERROR "AGL(1,13) search: exit ${code}\n${out}")
endif()
file(READ ${WHEELS} before)
file(READ ${WORK}/wheels.txt after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a search that found nothing changed the wheels")
endif()
# A group the tool cannot read is refused before any work.
foreach(group "(0 1" "(0 13)" "3x5x" "(0 a)")
  execute_process(COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 13-13 --orbit ${group}
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 2 OR NOT err MATCHES "usage")
    message(FATAL_ERROR "group '${group}' was not refused: exit ${code}")
  endif()
endforeach()
# The integer program of the orbits, and a solver's answer read back: under
# the rotation of 9 points, 中5保4 has 14 orbits of tickets and 14 classes
# of 5-sets; orbit 11 alone keeps the guarantee, orbit 7 misses class 0.
execute_process(
  COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 9-9 --guarantee 中5保4 --orbit 1x9
          --program ${WORK}/l9.lp --most 9
  OUTPUT_VARIABLE out RESULT_VARIABLE code)
file(READ ${WORK}/l9.lp program)
if(NOT code EQUAL 0 OR NOT out MATCHES "\\(order 9\\), 14 classes"
   OR NOT program MATCHES "\n c0: o0 \\+ o1 \\+ o2 \\+ o3 \\+ o4 \\+ o5 \\+ o6 \\+ o8 \\+ o9 \\+ o10 \\+ o11 >= 1\n"
   OR NOT program MATCHES "\n most: 9 o0 \\+ [^\n]* \\+ 9 o13 <= 9\nBinary\n"
   OR program MATCHES "c14:|o14")
  message(FATAL_ERROR "integer program: exit ${code}\n${out}\n${program}")
endif()
foreach(answer "Optimal - objective value 9.00000000\n     11 o11  1  9\n     12 o12  0  9\n|9 tickets, valid"
               "Optimal - objective value 9.00000000\n      7 o7  1  9\n|9 tickets, not a valid design"
               "Infeasible - objective value 0\n|0 tickets, no design")
  string(REPLACE "|" ";" parts "${answer}")
  list(GET parts 0 solution)
  list(GET parts 1 expected)
  file(WRITE ${WORK}/l9.sol "${solution}")
  execute_process(
    COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 9-9 --guarantee 中5保4 --orbit 1x9
            --solution ${WORK}/l9.sol
    OUTPUT_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT out MATCHES "${expected}\n中5保4 v=9: 9 ")
    message(FATAL_ERROR "solution '${solution}': exit ${code}\n${out}")
  endif()
endforeach()
# A program that cannot be written or an answer that cannot be read stops
# the tool with a message, the wheels untouched.
foreach(option "--program;${WORK}/no-such-folder/l9.lp;cannot write"
               "--solution;${WORK}/no-such-answer.sol;cannot read")
  list(GET option 0 name)
  list(GET option 1 path)
  list(GET option 2 message)
  execute_process(
    COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 9-9 --guarantee 中5保4 --orbit 1x9
            ${name} ${path}
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 1 OR NOT err MATCHES "${message} ${path}")
    message(FATAL_ERROR "${name} ${path}: exit ${code}\n${err}")
  endif()
endforeach()
file(READ ${WORK}/wheels.txt after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a failed program or answer changed the wheels")
endif()
# The weighted search shrinks the file's design: every 5 of 9 numbers (126
# tickets) for 中5保4 comes down to the 9 of the published record, and the
# nearest design of an orbit search stopped at once is finished by it.
set(every "")
foreach(a RANGE 1 5)
  math(EXPR a1 "${a} + 1")
  foreach(b RANGE ${a1} 6)
    math(EXPR b1 "${b} + 1")
    foreach(c RANGE ${b1} 7)
      math(EXPR c1 "${c} + 1")
      foreach(d RANGE ${c1} 8)
        math(EXPR d1 "${d} + 1")
        foreach(e RANGE ${d1} 9)
          string(APPEND every " ${a}${b}${c}${d}${e}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()
string(REGEX REPLACE "\n中5保4 9 [^\n]*" "\n中5保4 9 126:${every}" padded "${before}")
file(WRITE ${WORK}/wheels.txt "${padded}")
foreach(run "--weighted;3|weighted search: 9 tickets after"
            "--orbit;1x9;--bases;1;--steps;0;--seed;3;--weighted;3|weighted search from 9 blocks without the symmetry: 9\n")
  string(REPLACE "|" ";" parts "${run}")
  list(POP_BACK parts expected)
  file(WRITE ${WORK}/wheels.txt "${padded}")
  execute_process(
    COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 9-9 --guarantee 中5保4 ${parts}
    OUTPUT_VARIABLE out RESULT_VARIABLE code)
  file(READ ${WORK}/wheels.txt after)
  if(NOT code EQUAL 0 OR NOT out MATCHES "${expected}" OR NOT out MATCHES "\n中5保4 v=9: 9 "
     OR NOT after MATCHES "\n中5保4 9 9: ")
    message(FATAL_ERROR "${parts}: exit ${code}\n${out}")
  endif()
endforeach()
# The orbit search led by weights finds the published 65 tickets of 中3保3
# on 16 numbers under a rotation of three runs of five.
execute_process(
  COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 16-16 --guarantee 中3保3 --orbit 3x5
          --bases 13 --steps 200000 --weights yes
  OUTPUT_VARIABLE out RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT out MATCHES "\\(order 5\\), 13 bases: 112 classes, 65 blocks")
  message(FATAL_ERROR "weighted orbit search: exit ${code}\n${out}")
endif()
# Kept blocks: under x -> the swap of 1-2, 3-4, 5-6 on 7 numbers, two
# orbits of two tickets cannot keep 中3保3 but they and the fixed ticket
# 12347 make the 5 of the record; a file without that design gets it, and
# one the tool cannot read is refused.
string(REGEX REPLACE "\n中3保3 7 [^\n]*" "" without "${before}")
foreach(run "|0 blocks, closest [1-9]" "--keep;12347|5 blocks, closest 0")
  string(REPLACE "|" ";" parts "${run}")
  list(POP_BACK parts expected)
  file(WRITE ${WORK}/wheels.txt "${without}")
  execute_process(
    COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 7-7 --guarantee 中3保3 --orbit 3x2
            --bases 2 --steps 10000 --weights yes ${parts}
    OUTPUT_VARIABLE out RESULT_VARIABLE code)
  file(READ ${WORK}/wheels.txt after)
  if(NOT code EQUAL 0 OR NOT out MATCHES "2 bases: 19 classes, ${expected}")
    message(FATAL_ERROR "${parts}: exit ${code}\n${out}")
  endif()
endforeach()
if(NOT after MATCHES "\n中3保3 7 5: ")
  message(FATAL_ERROR "the kept design was not written:\n${after}")
endif()
# A kept block with a position that is no number nor one of the pool's.
foreach(bad "12x45" "1234k")
  execute_process(COMMAND ${TOOL} --wheels ${WORK}/wheels.txt --pools 7-7 --keep "${bad}"
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 2 OR NOT err MATCHES "cannot read the kept blocks ${bad}")
    message(FATAL_ERROR "--keep ${bad}: exit ${code}\n${err}")
  endif()
endforeach()
