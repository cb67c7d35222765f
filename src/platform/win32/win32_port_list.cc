#include "platform/win32/win32_port_list.h"

// clang-format off
#include <windows.h>
// The Ports class's GUID is defined here, not taken from a library.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

#include "platform/win32/win32_com_names.h"
#include "platform/win32/win32_text.h"

namespace {

/// (device, COM name) pairs of the SERIALCOMM map.
std::vector<ComPort> serialCommMap() {
  std::vector<ComPort> ports;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return ports;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    wchar_t data[512];
    DWORD nameLength = 512;
    DWORD dataBytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    LONG rc = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                            reinterpret_cast<BYTE*>(data), &dataBytes);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
    data[dataBytes / sizeof(wchar_t)] = L'\0';
    ComPort port;
    port.device = narrow(std::wstring(name, nameLength));
    port.name = narrow(data);
    ports.push_back(port);
  }
  RegCloseKey(key);
  return ports;
}

std::string deviceProperty(HDEVINFO set, SP_DEVINFO_DATA* info, DWORD property) {
  wchar_t text[512];
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(set, info, property, &type, reinterpret_cast<BYTE*>(text),
                                         sizeof text - sizeof(wchar_t), nullptr) ||
      type != REG_SZ)
    return "";
  text[511] = L'\0';
  return narrow(text);
}

/// Device Manager's name and the bus of every port of the Ports class.
void addDeviceDetails(std::vector<ComPort>* ports) {
  HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA info = {};
  info.cbSize = sizeof info;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &info); ++i) {
    HKEY key = SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    wchar_t portName[64];
    DWORD bytes = sizeof portName - sizeof(wchar_t);
    DWORD type = 0;
    LONG rc = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(portName),
                               &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
    portName[bytes / sizeof(wchar_t)] = L'\0';
    std::string name = narrow(portName);
    for (ComPort& port : *ports) {
      if (!sameComPort(port.name, name)) continue;
      port.friendlyName = deviceProperty(set, &info, SPDRP_FRIENDLYNAME);
      port.enumerator = deviceProperty(set, &info, SPDRP_ENUMERATOR_NAME);
    }
  }
  SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

std::vector<ComPort> findComPorts() {
  std::vector<ComPort> ports = serialCommMap();
  addDeviceDetails(&ports);
  return sortedComPorts(ports);
}

std::vector<std::string> machinePortChoices() { return comPortChoices(findComPorts()); }

std::string machinePortList(const std::string& program, const std::string& com1,
                            const std::string& com2) {
  return comPortListText(findComPorts(), program, com1, com2);
}

bool sameDevice(const std::string& a, const std::string& b) { return sameComPort(a, b); }
