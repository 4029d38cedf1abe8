# Files made at build time, compiled into a target as a Qt resource under
# :/<name>/<alias>. ENTRIES are "alias=file" pairs; DEPENDS what makes them.
# A static library's resource is brought in with Q_INIT_RESOURCE(<name>).
function(tessaron_resource target name)
  cmake_parse_arguments(R "" "" "ENTRIES;DEPENDS" ${ARGN})
  set(files "")
  foreach(entry ${R_ENTRIES})
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} alias)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 file)
    string(APPEND files "<file alias=\"${alias}\">${file}</file>")
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources/$<CONFIG>)
  file(GENERATE OUTPUT ${dir}/${name}.qrc
       CONTENT "<RCC><qresource prefix=\"/${name}\">${files}</qresource></RCC>\n")
  # Libraries with debug information shrink well: compress whatever saves 5%.
  add_custom_command(OUTPUT ${dir}/qrc_${name}.cpp
    COMMAND Qt6::rcc --name ${name} --threshold 5 --output ${dir}/qrc_${name}.cpp ${dir}/${name}.qrc
    DEPENDS ${dir}/${name}.qrc ${R_DEPENDS}
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/qrc_${name}.cpp)
endfunction()
