# Installs the runtime and every library that was built: shared libraries
# (with their version and SONAME), the runtime's headers and each library's
# generated public header, a CMake package exporting namespaced targets
#
#   find_package(CustomsBinding 2 REQUIRED COMPONENTS Orvantel)
#   target_link_libraries(app PRIVATE CustomsBinding::Orvantel)
#
# and one pkg-config file per library (`pkg-config --cflags --libs Orvantel`)
# and for the runtime (`xmlbind`).
include(CMakePackageConfigHelpers)

set(XMLBIND_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/CustomsBinding)
set(XMLBIND_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
get_property(xmlbind_libraries GLOBAL PROPERTY XMLBIND_INSTALLED_LIBRARIES)

install(TARGETS xmlbind ${xmlbind_libraries}
        EXPORT CustomsBindingTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/include/xmlbind
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development FILES_MATCHING PATTERN "*.hpp")
foreach(library ${xmlbind_libraries})
  get_property(header TARGET ${library} PROPERTY XMLBIND_PUBLIC_HEADER)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${library} COMPONENT Development)
endforeach()

install(EXPORT CustomsBindingTargets NAMESPACE CustomsBinding:: DESTINATION ${XMLBIND_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/CustomsBindingConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/CustomsBindingConfig.cmake INSTALL_DESTINATION ${XMLBIND_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CustomsBindingConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CustomsBindingConfig.cmake ${PROJECT_BINARY_DIR}/CustomsBindingConfigVersion.cmake
        DESTINATION ${XMLBIND_CMAKE_DIR} COMPONENT Development)

# pkg-config files find the prefix from where they are installed, so an
# install moved with DESTDIR or --prefix still works.
file(RELATIVE_PATH XMLBIND_PC_PREFIX ${CMAKE_INSTALL_PREFIX}/${XMLBIND_PKGCONFIG_DIR} ${CMAKE_INSTALL_PREFIX})
foreach(library xmlbind ${xmlbind_libraries})
  if(library STREQUAL "xmlbind")
    set(XMLBIND_PC_DESCRIPTION "XML data-binding runtime of the customs declaration libraries")
    set(XMLBIND_PC_REQUIRES "")
  else()
    set(XMLBIND_PC_DESCRIPTION "XML data-binding library ${library} for customs declaration messages")
    set(XMLBIND_PC_REQUIRES "xmlbind = ${PROJECT_VERSION}")
  endif()
  set(XMLBIND_PC_NAME ${library})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/library.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc DESTINATION ${XMLBIND_PKGCONFIG_DIR}
          COMPONENT Development)
endforeach()
