# The grid control on its own, without the main window.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(test_grid ${CMAKE_CURRENT_LIST_DIR}/test_grid.cpp)
target_link_libraries(test_grid PRIVATE cpc::platform Qt6::Test)
cpc_strict_warnings(test_grid)
cpc_offscreen_plugin(test_grid)
add_test(NAME test_grid COMMAND test_grid)
set_tests_properties(test_grid PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
  TIMEOUT 300)
