// Fuzz target: the model file loader.
//
// The input is an ".hfm" file. The target loads it from memory, evaluates the
// animation at a few keys, steps every keyed track (animation, cameras,
// animated meshes) forward and back, steps the lights and the material
// groups' frame animations, samples every curve, copies the model data and
// the animation deeply, destroys the file, then optimises the copied records
// and writes them back into /dev/null. Message boxes are recorded, never
// shown. The input stream is an in-memory INPUT_STREAM, so a read past the
// input is a finding.
#include <cstdint>

#include "fuzz/fuzz_memory_stream.h"
#include "hfm/loader/hfm_file.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/output_file.h"

namespace {

template <class RECORD>
void optimise_and_write(HFM_ARRAY<RECORD>& records, OUTPUT_FILE& sink) {
  for (RECORD& record : records) {
    record.optimise();
    record.write(sink);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  win_use_recording_backend(true);
  HFM_MODEL_DATA model_copy;
  HFM_ANIM_DATA animation_copy{UNISTRING()};
  {
    MEMORY_STREAM stream(data, size);
    HFM_FILE file;
    file.load_stream(stream, "fuzz\\model.hfm", false);
    for (float step : {0.25f, 1.0f, -0.5f, 100.0f, -100.0f}) {
      file.animation.advance(step);
      for (HFM_CAMERA_DATA& camera : file.cameras) camera.advance(step);
      for (HFM_ANIM_MESH_DATA& mesh : file.model_data.anim_mesh_records) mesh.advance(step);
      for (HFM_MATERIAL_GROUP& group : file.material_groups) group.advance_animation(step);
    }
    file.animation.reset();
    for (HFM_LIGHT_DATA& light : file.lights) {
      light.current_key = 1;
      light.fraction = 0.5f;
      light.apply();
    }
    for (const HFM_CURVE_DATA& curve : file.model_data.curves)
      for (float t : {0.0f, 0.3f, 1.0f}) {
        curve.point_at(t);
        curve.tangent_at(t);
      }
    model_copy.assign(file.model_data);
    animation_copy.assign(file.animation);
  }
  animation_copy.advance(0.5f);
  OUTPUT_FILE sink;
  sink.open(u"/dev/null", false);
  optimise_and_write(model_copy.rigid_records, sink);
  optimise_and_write(model_copy.bezier_records, sink);
  optimise_and_write(model_copy.flexi_records, sink);
  optimise_and_write(model_copy.weighted_records, sink);
  optimise_and_write(model_copy.anim_mesh_records, sink);
  win_recorded_message_boxes_clear();
  return 0;
}
