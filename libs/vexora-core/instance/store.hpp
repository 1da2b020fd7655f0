#pragma once
// The instances of the data folder: one folder per instance under `instances`, named by its id,
// holding instance.json and the game folder `minecraft`. Nothing is cached: every operation
// works on the disk. Changes of one instance are serialised by a lock on its folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_lock.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// Every stored instance, featured first, then pinned, then by lower-cased name (stable). A
// record that another process removes during the walk is passed over.
CoreResult<std::vector<Instance>> list_instances(const path& data_dir);
// Every instance whose record reads, in folder order: one damaged record must not stop the
// start-up's featured pass.
CoreResult<std::vector<Instance>> list_readable_instances(const path& data_dir);
CoreResult<Instance> load_instance(const path& data_dir, std::string_view id);
// Replaces the record of an existing instance.
CoreResult<void> save_instance(const path& data_dir, const Instance& instance);
// Stores a new instance under its own id: its folders and its record.
CoreResult<Instance> create_instance(const path& data_dir, Instance instance);
// Stores a new instance under the name made unique and an id of its own (the slug of that
// name), both chosen while no other creator can choose: creators at the same time get one
// id each.
CoreResult<Instance> create_instance_named(const path& data_dir, Instance instance,
                                           std::string_view name);
// Stores a new instance under the first free id of the slugs of `name` ("my-pack",
// "my-pack-2", ...): a record is made only where none is, so a creator that loses an id to
// another, in this process or another, takes the next.
CoreResult<Instance> create_instance_with_new_id(const path& data_dir, Instance instance,
                                                 std::string_view name);
// Removes the instance's folder with everything in it; featured instances are kept.
CoreResult<void> delete_instance_files(const path& data_dir, std::string_view id);
// Loads, changes and saves one instance while holding its lock, so that concurrent changes of
// the same instance never lose each other.
CoreResult<Instance> modify_instance(const path& data_dir, std::string_view id,
                                     const std::function<void(Instance&)>& change);

// The instance's store lock, for a read-change-write of one of its own files (export
// configurations, the signing key). Never held while calling this store, which takes it too.
CoreResult<platform::DirLock> lock_instance_store(const path& data_dir, std::string_view id);

// A slug of the display name that names no stored instance now ("my-pack", "my-pack-2", ...);
// create_instance_with_new_id is the one that keeps it from another creator.
std::string new_instance_id(const path& data_dir, std::string_view name);
// The name, or "name (2)", "name (3)", ... when a stored instance has it.
std::string unique_instance_name(const path& data_dir, std::string_view name);
// True when the id is a plain folder name and its instance.json exists.
bool instance_exists(const path& data_dir, std::string_view id);

CoreResult<Instance> read_instance_json(const path& data_dir, std::string_view id);
CoreResult<void> write_instance_json(const path& data_dir, const Instance& instance);

}  // namespace vexora
