# The installed package, written once every target exists: the libraries a program links,
# under the same qelrng:: names in the source tree as in an install; every static library
# the C API's static library needs, found from its links and listed in the order a linker
# wants them; the pkg-config file; and the check that lets an install copy nothing from an
# incomplete build.

# qelrng_static_postorder(TARGET): appends to static_postorder, in the caller's scope, the
# project's own static libraries that TARGET links, directly or through one another, each
# after every library it links.
function(qelrng_static_postorder target)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
        return()
    endif()
    foreach(link IN LISTS links)
        if(NOT TARGET ${link} OR link IN_LIST static_postorder)
            continue()
        endif()
        get_target_property(type ${link} TYPE)
        get_target_property(imported ${link} IMPORTED)
        if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
            qelrng_static_postorder(${link})
            list(APPEND static_postorder ${link})
        endif()
    endforeach()
    set(static_postorder ${static_postorder} PARENT_SCOPE)
endfunction()

# qelrng_write_package(): call at the end of the top-level list file.
function(qelrng_write_package)
    set(static_postorder)
    qelrng_static_postorder(qelrng_api_static)
    # A linker reads each library before the ones it needs.
    set(static_libraries ${static_postorder})
    list(REVERSE static_libraries)

    set(exported qelrng_api qelrng_api_static ${static_libraries})
    foreach(target IN LISTS exported)
        if(NOT TARGET qelrng::${target})
            add_library(qelrng::${target} ALIAS ${target})
        endif()
    endforeach()
    install(TARGETS ${exported} EXPORT qelrngTargets
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

    set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qelrng)
    install(EXPORT qelrngTargets NAMESPACE qelrng:: DESTINATION ${package_dir})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qelrngConfig.cmake.in
        ${PROJECT_BINARY_DIR}/qelrngConfig.cmake INSTALL_DESTINATION ${package_dir})
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/qelrngConfigVersion.cmake
        COMPATIBILITY SameMinorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/qelrngConfig.cmake
                  ${PROJECT_BINARY_DIR}/qelrngConfigVersion.cmake
            DESTINATION ${package_dir})

    # pkg-config: the static libraries behind -lqelrng_api, then what the engine needs of
    # the system. The file finds the prefix from where it lies, so an installed tree may move.
    set(QELRNG_PC_STATIC_LIBS)
    foreach(target IN LISTS static_libraries)
        get_target_property(name ${target} OUTPUT_NAME)
        if(NOT name)
            set(name ${target})
        endif()
        string(APPEND QELRNG_PC_STATIC_LIBS "-l${name} ")
    endforeach()
    file(RELATIVE_PATH QELRNG_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" QELRNG_PC_TO_PREFIX "${QELRNG_PC_TO_PREFIX}")
    configure_file(${PROJECT_SOURCE_DIR}/api/qelrng.pc.in ${PROJECT_BINARY_DIR}/qelrng.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/qelrng.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

    # Everything an install copies from the build, as one target to build before installing.
    set(installed qelrng qelrng_module ${exported})
    if(TARGET qelrng_python)
        list(APPEND installed qelrng_python)
    endif()
    add_custom_target(qelrng_installable)
    add_dependencies(qelrng_installable ${installed})
    set(files)
    foreach(target IN LISTS installed)
        list(APPEND files "$<TARGET_FILE:${target}>")
    endforeach()
    set_target_properties(qelrng_installable PROPERTIES QELRNG_INSTALLED_FILES "${files}")
endfunction()

# qelrng_check_install_complete(): call before any other install rule. At install time it
# stops the install, before anything is copied, when the build lacks a file it would copy.
function(qelrng_check_install_complete)
    set(files "$<TARGET_PROPERTY:qelrng_installable,QELRNG_INSTALLED_FILES>")
    install(CODE "
        foreach(file IN ITEMS $<TARGET_GENEX_EVAL:qelrng_installable,${files}>)
            if(NOT EXISTS \"\${file}\")
                message(FATAL_ERROR \"qelrng: nothing installed: the build has no \${file}; \"
                    \"build what an install copies first: \"
                    \"cmake --build ${PROJECT_BINARY_DIR} --target qelrng_installable\")
            endif()
        endforeach()")
endfunction()
