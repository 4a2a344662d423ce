# Libraries from Debian packages. Header-only ones are copied into the build tree so that the
# cross build never sees the host's /usr/include.

set(KZ_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${KZ_THIRD_PARTY_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run tools/test-all to install it")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${KZ_THIRD_PARTY_INCLUDE})
endforeach()
add_library(kz_third_party INTERFACE)
target_include_directories(kz_third_party SYSTEM INTERFACE ${KZ_THIRD_PARTY_INCLUDE})

# GoogleTest from its Debian source package, built with the project's compiler.
set(KZ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${KZ_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
