# Desktop services: the single-instance guard on real local sockets, the screensaver
# inhibitor against a stand-in service on a private session bus.
zelvaro_test(tek_ornek_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/tek_ornek_testleri.cpp
             LIBS zelvaro_tek_ornek Qt6::Network LABELS platform)
zelvaro_test(ekran_koruyucu_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ekran_koruyucu_testleri.cpp
             LIBS zelvaro_ekran_koruyucu Qt6::DBus LABELS platform)
