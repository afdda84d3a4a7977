// The runtime's own BinaryFormatter over the save's record classes: the check that what our C++
// writer produces is a stream the real formatter reads, and that what it writes back reads in ours.
//
//   mono xiuxian.exe dump FILE              the formatter reads FILE; prints the canonical dump
//   mono xiuxian.exe roundtrip IN OUT       reads IN, writes the graph again to OUT
//   mono xiuxian.exe bench-file FILE [N]    the formatter's own decode/encode time on FILE (JSON)
//
// Exit 0 on success, 1 with the reason on stderr when the stream is refused, 64 on bad usage.
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Only the save's own classes and the few system types its fields use may be named by a stream:
// anything else is refused before the formatter creates an object of it.
sealed class SaveTypesOnly : SerializationBinder {
  static readonly string[] SystemPrefixes = {
    "System.Collections.Generic.Dictionary`2", "System.Collections.Generic.List`1",
    "System.Collections.Generic.KeyValuePair`2", "System.Collections.Generic.GenericEqualityComparer`1",
    "System.ValueTuple`3", "System.ValueTuple`4",
  };

  public override Type BindToType(string assemblyName, string typeName) {
    if (assemblyName.StartsWith("xiuxian,", StringComparison.Ordinal)) {
      Type own = typeof(存档数据).Assembly.GetType(typeName, false);
      if (own != null && own.IsSerializable) return own;
    } else if (assemblyName.StartsWith("mscorlib,", StringComparison.Ordinal)) {
      foreach (string prefix in SystemPrefixes) {
        if (typeName.StartsWith(prefix, StringComparison.Ordinal)) {
          Type system = Type.GetType(typeName + ", " + assemblyName, false);
          if (system != null && ArgumentsAllowed(system)) return system;
        }
      }
    }
    throw new SerializationException("the stream names a type the save does not use: " + typeName + ", " + assemblyName);
  }

  static bool ArgumentsAllowed(Type type) {
    foreach (Type argument in type.GetGenericArguments()) {
      if (argument == typeof(string) || argument == typeof(int) || argument == typeof(long) || argument == typeof(float)) continue;
      if (argument.Assembly == typeof(存档数据).Assembly) continue;
      if (argument.IsGenericType && argument.FullName.StartsWith("System.ValueTuple`", StringComparison.Ordinal) && ArgumentsAllowed(argument)) continue;
      return false;
    }
    return true;
  }
}

static class Program {
  static BinaryFormatter Formatter() {
    var formatter = new BinaryFormatter();
    formatter.Binder = new SaveTypesOnly();
    return formatter;
  }

  static object Read(string path) {
    using (var stream = File.OpenRead(path)) {
      object root = Formatter().Deserialize(stream);
      if (stream.Position != stream.Length) throw new SerializationException("bytes after the end of the stream");
      return root;
    }
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "dump") {
        string text = GraphDump.Of(Read(args[1]));
        using (var stdout = Console.OpenStandardOutput()) {
          byte[] bytes = new UTF8Encoding(false).GetBytes(text);
          stdout.Write(bytes, 0, bytes.Length);
        }
        return 0;
      }
      if (args.Length == 3 && args[0] == "roundtrip") {
        object root = Read(args[1]);
        GraphDump.Of(root);  // the same checks as dump
        using (var output = File.Create(args[2])) Formatter().Serialize(output, root);
        return 0;
      }
      if ((args.Length == 2 || args.Length == 3) && args[0] == "bench-file") {
        int rounds = args.Length == 3 ? int.Parse(args[2]) : 5;
        byte[] bytes = File.ReadAllBytes(args[1]);
        double decode = double.MaxValue, encode = double.MaxValue;
        for (int i = 0; i < rounds; ++i) {
          var watch = Stopwatch.StartNew();
          object root = Formatter().Deserialize(new MemoryStream(bytes));
          decode = Math.Min(decode, watch.Elapsed.TotalMilliseconds);
          watch.Restart();
          Formatter().Serialize(new MemoryStream(), root);
          encode = Math.Min(encode, watch.Elapsed.TotalMilliseconds);
        }
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        Console.WriteLine("{\"bytes\":" + bytes.Length + ",\"decode_ms\":" + decode.ToString("F3", invariant) +
                          ",\"encode_ms\":" + encode.ToString("F3", invariant) + "}");
        return 0;
      }
      Console.Error.WriteLine("usage: xiuxian.exe dump FILE | roundtrip IN OUT | bench-file FILE [ROUNDS]");
      return 64;
    } catch (Exception e) {
      // Whatever the formatter throws on a stream it refuses is the answer, not a crash.
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
