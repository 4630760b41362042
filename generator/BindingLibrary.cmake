# add_binding_library(<Name> LIBRARY <library.desc> CLASSES <classes.desc>...)
#
# Runs bindgen over the description files and builds the generated sources
# into the shared library <Name>, whose public header is <Name>/<Name>.hpp.
function(add_binding_library name)
  cmake_parse_arguments(ARG "" "LIBRARY" "CLASSES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(outputs ${out}/${name}/${name}.hpp ${out}/${name}_internal.hpp ${out}/${name}_frame.cpp
              ${out}/${name}_component.cpp)
  set(sources ${out}/${name}_frame.cpp ${out}/${name}_component.cpp)
  foreach(desc ${ARG_CLASSES})
    # <Library>_<folder>_<stem>.cpp, as bindgen names it.
    get_filename_component(stem ${desc} NAME_WLE)
    get_filename_component(folder ${desc} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    list(APPEND outputs ${out}/${name}_${folder}_${stem}.cpp)
    list(APPEND sources ${out}/${name}_${folder}_${stem}.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND bindgen --library ${ARG_LIBRARY} --out ${out} ${ARG_CLASSES}
    DEPENDS bindgen ${ARG_LIBRARY} ${ARG_CLASSES}
    COMMENT "Generating the ${name} classes"
    VERBATIM)
  add_library(${name} SHARED ${sources} ${out}/${name}/${name}.hpp)
  target_include_directories(${name} PUBLIC ${out})
  target_link_libraries(${name} PUBLIC xmlbind)
  target_compile_options(${name} PRIVATE ${XMLBIND_WARNINGS})
endfunction()
