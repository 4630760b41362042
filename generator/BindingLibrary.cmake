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
  add_library(CustomsBinding::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${out}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC xmlbind)
  target_compile_options(${name} PRIVATE ${XMLBIND_WARNINGS})
  # Installed, a library finds the runtime beside it.
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                           INSTALL_RPATH "$ORIGIN")
  # The public header goes with the library when it is installed.
  set_property(GLOBAL APPEND PROPERTY XMLBIND_INSTALLED_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY XMLBIND_PUBLIC_HEADER ${out}/${name}/${name}.hpp)
endfunction()
