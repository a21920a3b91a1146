#include "platform/sys/sys_instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

struct SYS_INSTANCE_LOCK {
  int descriptor;
  bool owned;
};

std::string sys_instance_lock_path(const char* name, const char* folder) {
  std::string safe;
  for (const char* p = name != nullptr ? name : ""; *p != '\0'; ++p) {
    const char c = *p;
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '-' || c == '_';
    safe += keep ? c : '_';
  }
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // string assignments and chains of additions here.
  if (safe.empty()) safe.push_back('_');
  std::string path;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (folder != nullptr) {
    path.append(folder).append("/").append(safe);
  } else if (runtime != nullptr && runtime[0] == '/') {
    path.append(runtime).append("/").append(safe);
  } else {
    path.append("/tmp/").append(safe).append(".").append(std::to_string(static_cast<unsigned long>(getuid())));
  }
  path.append(".lock");
  return path;
}

SYS_INSTANCE_LOCK* sys_instance_lock_create(const char* name, const char* folder, bool* already_existed) {
  if (already_existed != nullptr) *already_existed = false;
  const std::string path = sys_instance_lock_path(name, folder);
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return nullptr;
  int result;
  do {
    result = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno != EWOULDBLOCK) {
    close(descriptor);
    return nullptr;
  }
  SYS_INSTANCE_LOCK* lock = new SYS_INSTANCE_LOCK{descriptor, result == 0};
  if (already_existed != nullptr) *already_existed = !lock->owned;
  return lock;
}

bool sys_instance_lock_owned(const SYS_INSTANCE_LOCK* lock) { return lock != nullptr && lock->owned; }

void sys_instance_lock_release(SYS_INSTANCE_LOCK* lock) {
  if (lock == nullptr) return;
  if (lock->owned) flock(lock->descriptor, LOCK_UN);
  close(lock->descriptor);
  delete lock;
}
